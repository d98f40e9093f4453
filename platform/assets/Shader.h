#pragma once

#include <string>

namespace zq {

// A shader, named as in the scene file ("Unlit/Texture"). The headless backend draws nothing, so
// the name is all there is; a renderer maps names to its own programs.
class Shader
{
public:
    explicit Shader(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace zq
