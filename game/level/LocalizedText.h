#pragma once
// A fixed caption in the active language: the Text beside it shows the term's text, looked up
// when the object is created (captions of menus and panels).

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

class LocalizedText : public engine::Component {
  public:
    static constexpr const char* TypeName = "LocalizedText";
    static void Describe(engine::Fields<LocalizedText>& f);

    void Awake() override;

    /// Term key, e.g. "#play".
    std::string Term;
};
