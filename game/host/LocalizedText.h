#pragma once
// Binds a label of the level design to a term: each time the label shows, the Text beside it
// takes the term's text in the language active then.

#include <string>

#include "engine/core/Component.h"
#include "engine/serial/FieldsFwd.h"

class LocalizedText : public engine::Component {
  public:
    static constexpr const char* TypeName = "LocalizedText";
    static void Describe(engine::Fields<LocalizedText>& f);

    void OnEnable() override { Refresh(); }
    /// Looks the term up again (after a language change while shown).
    void Refresh();

    /// Term key, e.g. "#resume"; empty leaves the text as it is.
    std::string Term;
};
