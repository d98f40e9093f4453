/*
 * Hands out the API structs of optional parts, loading each one's shared library on first request.
 * Lookups go first to a table keyed by module name, which linkModule() fills for statically linked
 * parts and openModule() fills after a successful load; a miss goes to disk. One mutex guards the
 * table for both.
 */
#include "platform/host/Modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace zq {

namespace {

struct Opened
{
    int abi;
    const void* api;
};

std::mutex& lock()
{
    static std::mutex m;
    return m;
}

std::map<std::string, Opened>& opened()
{
    static std::map<std::string, Opened> m;
    return m;
}

std::string executableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, the current working directory stands in for the executable's
    // folder.
    return ec ? std::string(".") : exe.parent_path().string();
}

} // namespace

std::string moduleFolder()
{
    if (const char* dir = std::getenv("ZQ_MODULE_DIR"); dir && *dir)
        return dir;
    return executableFolder();
}

void linkModule(const char* name, int abi, const void* api)
{
    std::lock_guard g(lock());
    opened()[name] = {abi, api};
}

const void* openModule(const char* name, int abi, const char* needs)
{
    // Held while dlopen() and the entry function run, so two threads cannot load a module twice.
    // The mutex is not recursive: a module's static initialisers and entry must not call
    // openModule() or linkModule().
    std::lock_guard g(lock());
    auto& mods = opened();
    std::string file = "zandor-" + std::string(name) + ".so";
    if (auto it = mods.find(name); it != mods.end()) {
        if (it->second.abi != abi)
            throw ModuleMissing(std::string(needs) + " needs the module " + file +
                                ", but the one linked in is of another version");
        return it->second.api;
    }
    const std::string path = moduleFolder() + "/" + file;
    const std::string lead = std::string(needs) + " needs the module " + file + " (" + path + "), which ";
    if (!std::filesystem::exists(path))
        throw ModuleMissing(lead + "is not there: build it (the build target zandor_module_" + std::string(name) +
                            "), or set ZQ_MODULE_DIR to the folder that holds it");
    // The module's own libraries stay out of the global namespace; it binds our symbols from
    // the executable.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw ModuleMissing(lead + "cannot be opened: " + dlerror());
    const std::string entry = "zq_module_" + std::string(name);
    auto fn = reinterpret_cast<const void* (*)()>(dlsym(handle, entry.c_str()));
    if (!fn)
        throw ModuleMissing(lead + "has no entry " + entry + ": it is not a module of this program");
    const void* api = fn();
    if (!api || static_cast<const ModuleHeader*>(api)->abi != abi)
        throw ModuleMissing(lead + "was built for another version of the program: rebuild it with the game");
    // Reached only when every check has passed, so a failed request leaves no entry and the next
    // one tries again.
    mods[name] = {abi, api};
    return api;
}

} // namespace zq
