#include "platform/shared_library.h"

#include <dlfcn.h>

namespace sondrel {

std::shared_ptr<SharedLibrary> SharedLibrary::load(const std::string &fileName) {
    // An empty name would be the program itself.
    if (fileName.empty())
        return {};
    // Its own symbols stay its own: nothing loaded later binds to them by accident.
    void *handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr)
        return {};
    return std::shared_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
    dlclose(handle);
}

void *SharedLibrary::symbol(const char *name) const {
    return dlsym(handle, name);
}

} // namespace sondrel
