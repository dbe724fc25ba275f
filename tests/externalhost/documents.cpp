// The object manager's records, the document system and the application base.
#include "ExternalHost.h"
#include "journal_p.h"

#include "Tarvik/Quarn/Ap/Base.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <memory>
#include <vector>

namespace {

VsObjDoc none = { nullptr };

std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> &documents()
{
    static std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> docs;
    return docs;
}

} // namespace

VsObjDoc *VgOg = &none;
VsObjDoc *VgOm = &none;

namespace Tarvik {
namespace Quarn {
namespace Ds {

Document::Document(const QByteArray &name)
    : m_name(name)
    , m_object(nullptr)
    , m_ownRecord(new VsObjDoc { this })
{
    m_object = m_ownRecord;
}

Document::~Document()
{
    if (VgOm == m_ownRecord)
        VgOm = VgOg;
    delete m_ownRecord;
}

VsObjDoc *Document::object()
{
    return m_object;
}

const char *Document::name() const
{
    return m_name.constData();
}

System *System::instance()
{
    static System system;
    return &system;
}

Document *System::document(const char *name) const
{
    ExternalHost::Internal::record(std::string("document ") + (name ? name : "(null)"));
    for (const auto &doc : documents()) {
        if (name && qstrcmp(doc->name(), name) == 0)
            return doc.get();
    }
    return nullptr;
}

} // namespace Ds
} // namespace Quarn
} // namespace Tarvik

namespace Tarvik {
namespace Quarn {
namespace Ap {

Base *Base::instance()
{
    static Base base;
    return &base;
}

// No converters registered: the caller keeps to its own.
void *Base::function(Function::Type)
{
    return nullptr;
}

} // namespace Ap
} // namespace Quarn
} // namespace Tarvik

namespace ExternalHost {

void openDocument(const char *name)
{
    documents().push_back(std::make_unique<Tarvik::Quarn::Ds::Document>(QByteArray(name)));
}

} // namespace ExternalHost
