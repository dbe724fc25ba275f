#pragma once

#include <QtCore/QByteArray>

struct VsObjDoc;

namespace Vesk {

class Scene;

// The scene's document name: the host's StringToBytes of the object name when the host
// registered one, else the name in the local 8-bit encoding. Worked out at each use.
QByteArray documentName(const Scene *scene);

// Makes an inactive scene's document current (VgOm and the kernel's display environment)
// for the length of one call, and restores the previous one at its end, also while an
// exception passes. An active scene's document is current already: then it does nothing.
class DocumentScope
{
public:
    explicit DocumentScope(const Scene *scene);
    ~DocumentScope() = default;

    DocumentScope(const DocumentScope &) = delete;
    DocumentScope &operator=(const DocumentScope &) = delete;

private:
    // Restores in its destructor. A member rather than the scope's own destructor, so that
    // it also runs when the start itself is left by an exception after switching VgOm.
    struct Restore
    {
        enum Stage { Nothing, ObjectSwitched, Complete };
        ~Restore();
        VsObjDoc *previous = nullptr;
        Stage stage = Nothing;
    };

    Restore m_restore;
};

} // namespace Vesk
