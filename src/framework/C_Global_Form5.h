#pragma once
// TF_Global_Form5: the plain window of the single-purpose screens: a title to be set and
// the white tool bar strip, empty, for the screens built on it to fill.
#include <QDialog>

class DialogToolBar;
class QVBoxLayout;

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* owner = nullptr);
    ~TF_Global_Form5() override;

protected:
    QVBoxLayout* ClientLayout() const { return client_; }
    DialogToolBar& ToolBar() const { return *toolBar_; }

private:
    DialogToolBar* toolBar_;
    QVBoxLayout* client_;
};
