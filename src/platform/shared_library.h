#pragma once

#include <memory>
#include <string>

namespace sondrel {

// A shared library loaded while the program runs, for parts only some commands need. Once loaded
// its code stays to the end of the process: a library may leave thread-exit hooks behind.
class SharedLibrary {
public:
    // The library by its file name, found the way the system finds a program's libraries; empty
    // when it cannot be loaded.
    static std::shared_ptr<SharedLibrary> load(const std::string &fileName);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary &) = delete;
    SharedLibrary &operator=(const SharedLibrary &) = delete;

    // The address of an exported function or object; null when the library has none of the name.
    void *symbol(const char *name) const;
    // The exported function of the name into function, of the type the library declares it with;
    // false when there is none.
    template <typename Function> bool find(const char *name, Function &function) const {
        function = reinterpret_cast<Function>(symbol(name)); // NOLINT(*-reinterpret-cast)
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void *handle) : handle(handle) {}
    void *handle;
};

} // namespace sondrel
