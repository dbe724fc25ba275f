/*
 * Keeps the open documents in one list, which openDocument() appends to, System::document()
 * searches by name and closeAllDocuments() empties. Each document owns a record pointing back to
 * it. VgOm holds the current record, or VgOg when no document is current; opening a document
 * leaves it as it was.
 */
#include "state_p.h"

#include "Tarvik/Quarn/Ap/Base.h"
#include "Tarvik/Quarn/Ds/Document.h"
#include "Tarvik/Quarn/Ds/System.h"
#include "VsObjDoc.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

namespace {

// The object manager's "no document" record.
VsObjDoc noDocumentRecord = { nullptr };

std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> &documents()
{
    static std::vector<std::unique_ptr<Tarvik::Quarn::Ds::Document>> docs;
    return docs;
}

Tarvik::Quarn::Ap::StringToBytesFunction &stringToBytes()
{
    static Tarvik::Quarn::Ap::StringToBytesFunction fn = nullptr;
    return fn;
}

} // namespace

VsObjDoc *VgOg = &noDocumentRecord;
VsObjDoc *VgOm = &noDocumentRecord;

namespace Tarvik {
namespace Quarn {
namespace Ds {

struct DocumentAccess
{
    static void setObject(Document *d, VsObjDoc *record) { d->m_object = record; }
};

Document::Document(const QByteArray &name)
    : m_name(name)
    , m_object(nullptr)
    , m_ownRecord(new VsObjDoc { this })
{
    // Set here because m_object is declared, and so initialised, before m_ownRecord: the
    // initialiser list could not read the new record yet.
    m_object = m_ownRecord;
}

Document::~Document()
{
    // VgOm must not keep pointing at the record deleted below. A record put in by
    // setDocumentObject() is neither compared nor deleted, as the document does not own it.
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
    if (!name)
        return nullptr;
    // Names are not kept unique: of two documents with the same name, the one opened first is
    // found.
    for (const auto &doc : documents()) {
        if (qstrcmp(doc->name(), name) == 0)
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

void *Base::function(Function::Type type)
{
    if (type == Function::StringToBytes)
        return reinterpret_cast<void *>(stringToBytes());
    return nullptr;
}

} // namespace Ap
} // namespace Quarn
} // namespace Tarvik

namespace Standin {

Tarvik::Quarn::Ds::Document *openDocument(const QByteArray &name)
{
    documents().push_back(std::make_unique<Tarvik::Quarn::Ds::Document>(name));
    return documents().back().get();
}

void closeAllDocuments()
{
    documents().clear();
    // Also covers a VgOm left at a substituted record, which no document's destructor resets.
    VgOm = VgOg;
}

void setDocumentObject(Tarvik::Quarn::Ds::Document *document, VsObjDoc *record)
{
    Tarvik::Quarn::Ds::DocumentAccess::setObject(document, record);
}

void setStringToBytes(Tarvik::Quarn::Ap::StringToBytesFunction converter)
{
    stringToBytes() = converter;
}

namespace Internal {

void resetDocuments()
{
    closeAllDocuments();
    setStringToBytes(nullptr);
}

} // namespace Internal
} // namespace Standin
