#pragma once
// What a component header needs to declare its field table without parsing the JSON library:
//
//   #include "engine/serial/FieldsFwd.h"
//   class Door : public engine::Component {
//       static void Describe(engine::Fields<Door>& f);   // defined in Door.cpp, which includes Fields.h
//   };

namespace engine {

template <class T>
class Fields;

template <class E>
struct EnumNames;

}  // namespace engine
