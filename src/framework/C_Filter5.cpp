#include "framework/C_Filter5.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/DialogToolBar.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Language.h"

TFilter5::TFilter5(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Filter5"));
    setWindowTitle(QStringLiteral("Filter5"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolBar_ = new DialogToolBar(this, QStringLiteral("ToolBar1"), 37, QSize(67, 25));
    toolBar_->addSeparator(QStringLiteral("Template_Separator1"), 5);
    SpeedButton2 = toolBar_->addButton(QStringLiteral("SpeedButton2"), QStringLiteral("&OK"));
    SpeedButton1 = toolBar_->addButton(QStringLiteral("SpeedButton1"), QStringLiteral("&Cancela"));
    layout->addWidget(toolBar_->panel());
    client_ = new QVBoxLayout;
    client_->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(client_, 1);

    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });

    translations_ = new TranslationTable(this);
    translations_->caption(QStringLiteral("SpeedButton2"), {"&OK", "&OK", "&OK"})
        .caption(QStringLiteral("SpeedButton1"), {"&Cancela", "&Cancela", "&Cancel"});
    translations_->apply();
}

TFilter5::~TFilter5() {
    delete toolBar_;
}

namespace {
// The focused control loses the focus, so that what it validates on exit runs first.
void leaveCurrentControl(QWidget* dialog) {
    if (QWidget* focused = dialog->focusWidget())
        focused->clearFocus();
}
} // namespace

void TFilter5::SpeedButton2Click() {
    leaveCurrentControl(this);
    accept();
}

void TFilter5::SpeedButton1Click() {
    leaveCurrentControl(this);
    reject();
}

bool TFilter5::FormKeyPress(QWidget* focused, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (auto* grid = qobject_cast<QAbstractItemView*>(focused)) {
        const QModelIndex current = grid->currentIndex();
        const int columns = grid->model() ? grid->model()->columnCount() : 0;
        if (current.isValid() && columns > 0)
            grid->setCurrentIndex(current.siblingAtColumn((current.column() + 1) % columns));
        return true;
    }
    // errors while moving are of no interest here: the focus simply stays
    runGuarded([this] { focusNextChild(); });
    return true;
}

// The dialog previews the keys of its own controls while it is shown (nested dialogs have
// their own window and are left alone).
bool TFilter5::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == QApplication::focusWidget()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == this) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            bool used = false;
            runGuarded([&] { used = FormKeyPress(widget, key); });
            if (used)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFilter5::showEvent(QShowEvent* event) {
    qApp->installEventFilter(this);
    QDialog::showEvent(event);
}

void TFilter5::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    QDialog::hideEvent(event);
}
