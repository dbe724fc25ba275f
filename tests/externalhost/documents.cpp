// The document system.
#include "ExternalHost.h"
#include "journal_p.h"

#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <memory>
#include <vector>

namespace {

std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> &documents()
{
    static std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> docs;
    return docs;
}

} // namespace

namespace Tarvik {
namespace Quarn {
namespace Ds {

// The documents live until the process ends, so the object manager's current record never
// outlives its document while anything reads it.
Document::Document(const QByteArray &name)
    : m_name(name)
    , m_object(nullptr)
    , m_ownRecord(new VsObjDoc { this })
{
    m_object = m_ownRecord;
}

Document::~Document()
{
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

namespace ExternalHost {

void openDocument(const char *name)
{
    documents().push_back(std::make_unique<Tarvik::Quarn::Ds::Document>(QByteArray(name)));
}

} // namespace ExternalHost
