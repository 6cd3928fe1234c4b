#pragma once
// Element text: the text of an element as laid out (blocks and line breaks, table rows and
// cells, hidden elements skipped, white space collapsed unless preserved), with CR LF line ends.
#include <QString>

namespace dom {
class Element;

QString elementText(const Element& element);

}  // namespace dom
