// Placeholder so a service without sources yet still forms a library.
namespace engine {
void ModuleStub() {}
}  // namespace engine
