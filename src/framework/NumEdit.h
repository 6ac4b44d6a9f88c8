#pragma once
// TNumEdit: a one-line box for one number with a fixed count of decimal places. While it
// has the focus it shows the plain number and filters every key so that the text stays
// a number; without the focus it paints the number formatted, with thousands separators
// when asked. It can keep the focus while the number is outside a range. The decimal
// separator is the module's (a comma).
#include <QLineEdit>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* owner = nullptr);
    ~TNumEdit() override;

    Qt::Alignment Alignment() const { return alignment_; }
    void SetAlignment(Qt::Alignment alignment);
    int Decimals() const { return decimals_; }
    void SetDecimals(int decimals);
    double MaxValue() const { return maxValue_; }
    void SetMaxValue(double value) { maxValue_ = value; }
    double MinValue() const { return minValue_; }
    void SetMinValue(double value) { minValue_ = value; }
    bool ShowSeparator() const { return showSeparator_; }
    void SetShowSeparator(bool show);

    // The number the text stands for: its digits and its first decimal separator, negative
    // when the text starts with "-"; anything else in the text is skipped.
    double Value() const;
    // The text becomes `value` with Decimals() places, without thousands separators.
    void SetValue(double value);

    // Runs when the focus is about to leave with the number outside MinValue..MaxValue
    // (a range is set when either is not 0); without it the box beeps. The box keeps the
    // focus either way.
    std::function<void(TNumEdit& sender)> OnOutOfRange;

    // The text painted without the focus.
    QString displayText() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // While the box has the focus: a click that would give the focus to another control
    // of the window is refused when the number is out of range.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool outOfRange() const;
    // The number is out of range and the focus was about to leave: OnOutOfRange (or a
    // beep), and the whole text selected.
    void refuseLeaving();
    // The control of this window that a click on `clicked` gives the focus to, if any.
    QWidget* clickFocusTarget(QWidget* clicked) const;
    // Rules of typing one character `c` at the caret; false when the key is dropped
    // (with a beep) or already handled.
    bool acceptTyped(QChar c);
    void toggleSign();
    QString plainText(double value) const;

    Qt::Alignment alignment_ = Qt::AlignRight;
    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    bool selectAllOnRelease_ = false; // the focus came with a click
    bool watchingClicks_ = false;
};
