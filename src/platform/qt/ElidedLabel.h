#pragma once
// A one-line label that shows where its text is cut: an ellipsis in the middle when the text is
// wider than the label, the whole text as the tooltip.
#include <QLabel>

namespace platform {

class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    QString fullText() const { return m_full; }
    void setFullText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_full;
};

}  // namespace platform
