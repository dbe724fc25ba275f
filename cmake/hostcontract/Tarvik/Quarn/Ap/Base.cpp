// What Tessary needs of Tarvik/Quarn/Ap/Base.h. The "//|" lines are that header as the
// integration guide gives it; each TESSARY_NEED row names, after "//", the declaration its
// checks stand for.
// clang-format off
#include "../../../Need.h"

#include <Tarvik/Quarn/Ap/Base.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

//| #pragma once
//|
//| #include "HostGlobal.h"
//|
//| class QByteArray;
//| class QString;
//|
//| namespace Tarvik { namespace Quarn { namespace Ap {
//|
//| namespace Function {
#if TESSARY_NEED(1) // enum Tarvik::Quarn::Ap::Function::Type : int { StringToBytes = 241 };
//| enum Type : int {
//|     StringToBytes = 241, // a StringToBytesFunction
//| };
static_assert(std::is_enum<Tarvik::Quarn::Ap::Function::Type>::value
        && std::is_same<std::underlying_type<Tarvik::Quarn::Ap::Function::Type>::type, int>::value,
    "enum Function::Type : int");
TESSARY_NEED_TYPE(Tarvik::Quarn::Ap::Function::Type, Tarvik::Quarn::Ap::Function::StringToBytes);
static_assert(Tarvik::Quarn::Ap::Function::StringToBytes == 241, "StringToBytes = 241");
#endif
//| }
//|
//| // The function registered for Function::StringToBytes: the document name Tessary passes on.
#if TESSARY_NEED(2) // using Tarvik::Quarn::Ap::StringToBytesFunction = QByteArray (*)(const QString &text);
//| using StringToBytesFunction = QByteArray (*)(const QString &text);
static_assert(std::is_same<Tarvik::Quarn::Ap::StringToBytesFunction, QByteArray (*)(const QString &)>::value,
    "StringToBytesFunction");
#endif
//|
//| // The host's application base.
//| class HOST_EXPORT Base
//| {
//| public:
#if TESSARY_NEED(3) // static Tarvik::Quarn::Ap::Base *Tarvik::Quarn::Ap::Base::instance();
//|     static Base *instance();
TESSARY_NEED_FUNCTION(Tarvik::Quarn::Ap::Base * (*)(), Tarvik::Quarn::Ap::Base::instance);
#endif
//|
//|     // The function the host registered for a type, or null.
#if TESSARY_NEED(4) // void *Tarvik::Quarn::Ap::Base::function(Tarvik::Quarn::Ap::Function::Type type);
//|     void *function(Function::Type type);
TESSARY_NEED_FUNCTION(
    void *(Tarvik::Quarn::Ap::Base::*)(Tarvik::Quarn::Ap::Function::Type), Tarvik::Quarn::Ap::Base::function);
#endif
//| };
//|
//| } } } // namespace Tarvik::Quarn::Ap
