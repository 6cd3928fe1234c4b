#pragma once
// The capture state that page recognition keeps and the captures read: which kind of DOCLINE page
// is being captured, and what recognition learned on the way there.
#include <QString>
#include <QtGlobal>

namespace core {

enum SaveKind : qint16 {
    skNone = 0,
    skFullRequest = 1,
    skBriefReceipt = 3,
    skRequestReceipt = 4,
    skLendUpdate = 5,
    skLDXReceipt = 6,
    skLDXUpdate = 7,
    skCancel = 8,
    skLDXTransfer = 9,
};

// The recognition state that captures read (never write).
struct RecognitionView {
    bool borrowView = false;     // m_bBorrowView
    QString transferReqNum;      // m_sTransferReqNum
};

}  // namespace core
