#pragma once
// A named float that an input source writes and game code reads by name.

#include <memory>
#include <string>

namespace InputSpace {

class VirtualAxis {
  public:
    explicit VirtualAxis(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    /// As the source last wrote it (move axes -1..1, look axes degrees this frame).
    float Value() const { return _value; }
    void Update(float value) { _value = value; }

  private:
    std::string _name;
    float _value = 0;
};

using VirtualAxisPtr = std::shared_ptr<VirtualAxis>;

}  // namespace InputSpace
