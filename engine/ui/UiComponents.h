#pragma once

namespace engine {
class ComponentRegistry;
/// Canvas, RectTransform, CanvasGroup, Image, Text, Button, Toggle.
void RegisterUiComponents(ComponentRegistry& registry);
}  // namespace engine
