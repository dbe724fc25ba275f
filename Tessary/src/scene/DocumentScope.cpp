#include "DocumentScope_p.h"

#include "Vesk/Scene.h"

#include "KoDi/Kernel.h"
#include "Tarvik/Quarn/Ap/Base.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

namespace Vesk {

namespace Ap = Tarvik::Quarn::Ap;
namespace Ds = Tarvik::Quarn::Ds;

QByteArray documentName(const Scene *scene)
{
    const auto convert = reinterpret_cast<Ap::StringToBytesFunction>(
        Ap::Base::instance()->function(Ap::Function::StringToBytes));
    return convert ? convert(scene->objectName()) : scene->objectName().toLocal8Bit();
}

DocumentScope::DocumentScope(const Scene *scene)
{
    if (scene->isActive())
        return;
    m_restore.previous = VgOm;

    // The host's converter may throw at either name: the end then undoes only what the start
    // had switched by that point.
    Ds::Document *document = Ds::System::instance()->document(documentName(scene).constData());
    VgOm = document ? document->object() : VgOg;
    m_restore.stage = Restore::ObjectSwitched;
    // Made even when VgOm is unchanged: the environment may still be another document's.
    if (VgOm != VgOg) {
        const QByteArray name = documentName(scene);
        // A kernel that throws here may have switched already: the end restores it.
        m_restore.stage = Restore::Complete;
        diEnvMakeCurrent(name.constData());
    } else {
        m_restore.stage = Restore::Complete;
    }
}

DocumentScope::Restore::~Restore()
{
    if (stage == Nothing)
        return;
    VgOm = previous;
    if (stage != Complete)
        return;
    // A record without an owning document cannot name an environment: leave it as it is.
    if (VgOm != VgOg && VgOm && VgOm->document)
        diEnvMakeCurrent(VgOm->document->name());
}

} // namespace Vesk
