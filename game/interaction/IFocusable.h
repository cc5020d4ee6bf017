#pragma once
// Something that reacts to the player looking at it and looking away.

class IFocusable {
  public:
    virtual ~IFocusable() = default;
    virtual void OnFocus() = 0;
    virtual void OnFocusLost() = 0;
};
