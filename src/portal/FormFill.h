#pragma once
// Typing the routing prefix, the need-by date and the patron into DOCLINE's request form.
#include <QString>

namespace dom {
class Document;
}

namespace core {
class PortalUi;
}

namespace portal {

void FillRoutingPrefix(dom::Document& document, const QString& value);
void FillNeedByDate(dom::Document& document, const QString& value);
// Reports a top frame that refuses access in lblTips (red) and types nothing.
void FillPatronName(dom::Document& document, const QString& value, core::PortalUi& ui);

}  // namespace portal
