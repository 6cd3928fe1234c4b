#pragma once
// The splash window shown while the program starts.
#include <QWidget>

class QLabel;

namespace startup {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Picture1 = nullptr;
    QLabel* lblWelcome = nullptr;
    QLabel* lblVersion = nullptr;

private:
    void frmSplash_Form_Load();
};

}  // namespace startup
