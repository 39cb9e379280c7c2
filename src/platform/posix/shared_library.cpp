#include "platform/shared_library.h"

#include <dlfcn.h>

namespace sondrel {

std::shared_ptr<SharedLibrary> SharedLibrary::load(const std::string &fileName) {
    // An empty name would be the program itself.
    if (fileName.empty())
        return {};
    // Its own symbols stay its own: nothing loaded later binds to them by accident. Its functions
    // are bound at their first call, as a program's own libraries are: binding every one of it and
    // of the libraries it needs at once cost the command line a fifth of a small command.
    void *handle = dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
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
