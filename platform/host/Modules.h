#pragma once

// Modules: the parts that need a heavy outside library (OpenCV and its camera sources, SDL2 and
// gpsd, libcurl, the route editor's web server) are built as shared libraries next to the
// executable, zandor-NAME.so, and opened only by the command that needs one, so that the headless
// commands start without loading any of them.
//
// A module's API is a plain struct of function pointers with a static `kName` (the NAME in
// zandor-NAME.so) and `kAbi` (bumped whenever the struct changes). The module defines
// `extern "C" const void* zq_module_NAME()` returning its struct (ZQ_MODULE_ENTRY below). It is
// linked against nothing of ours: the executable exports the engine, the game and the app, and the
// module uses them from there.
//
// A program that links a backend statically (the tests, the benchmarks) hands its struct to
// linkModule() first; openModule() then returns it without looking for a file.

#include <stdexcept>
#include <string>

namespace zq {

// A module that cannot be opened: the file is not there, a library it needs is missing, or it was
// built for another version of the program. The message says what needed it and why it failed.
class ModuleMissing : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The folder searched for modules: ZQ_MODULE_DIR when set, else the executable's own folder.
std::string moduleFolder();

// The API struct of module NAME; `needs` says what asked for it, for the error message. Throws
// ModuleMissing. A module is opened once and stays loaded until the program ends.
const void* openModule(const char* name, int abi, const char* needs);

// A statically linked module: later openModule() calls for its name return api.
void linkModule(const char* name, int abi, const void* api);

template <class Api> const Api& module(const char* needs)
{
    return *static_cast<const Api*>(openModule(Api::kName, Api::kAbi, needs));
}

template <class Api> void linkModule(const Api& api)
{
    linkModule(Api::kName, Api::kAbi, &api);
}

// Every API struct starts with its ABI number, which openModule() checks.
struct ModuleHeader
{
    int abi;
};

} // namespace zq

// Defines the entry of module NAME returning the struct `api` (in the module's own source file).
#define ZQ_MODULE_ENTRY(NAME, api)                                                                 \
    extern "C" __attribute__((visibility("default"))) const void* zq_module_##NAME() { return &(api); }
