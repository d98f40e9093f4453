#pragma once

#include "platform/core/Ref.h"

#include <memory>
#include <string>

namespace zq {

// Base of everything a Ref can point at. Its life token is cleared when the object is destroyed.
class Object
{
public:
    Object() = default;
    explicit Object(std::string name) : name_(std::move(name)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->alive = false; }

    const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }

protected:
    std::string name_;

private:
    std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

} // namespace zq
