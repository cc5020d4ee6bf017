/*
 * Ties a name to an action: Subscribe stores the callback, and OnClick runs it for the source that
 * noticed the press.
 */
#pragma once
// A named button with one callback.

#include <functional>
#include <memory>
#include <string>

namespace InputSpace {

class VirtualButton {
  public:
    explicit VirtualButton(std::string name) : _name(std::move(name)) {}
    const std::string& Name() const { return _name; }
    /// Replaces the callback.
    void Subscribe(std::function<void()> call) { _callback = std::move(call); }
    void OnClick() {
        // Calling an empty std::function throws, so a click before Subscribe is ignored.
        if (_callback) {
            _callback();
        }
    }
    void OnActive() {}
    bool HasCallback() const { return static_cast<bool>(_callback); }

  private:
    std::string _name;
    std::function<void()> _callback;
};

using VirtualButtonPtr = std::shared_ptr<VirtualButton>;

}  // namespace InputSpace
