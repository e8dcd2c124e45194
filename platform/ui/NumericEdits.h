#pragma once

#include <QDate>

#include "platform/ui/TextEdit.h"

class QToolButton;
class QCalendarWidget;
class QFrame;

namespace platform {

// A date field: typed as d/m/yyyy (or shorter, see parseDate) or picked from the calendar that
// the arrow button, F4 or Alt+Down opens. Text that is no date is refused with a message and the
// date typed before comes back.
class DateEdit : public TextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxDateEdit")

public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // The null date when the field is empty.
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    void showCalendar();
    void commitEditing() override;

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate m_date;
    QToolButton* m_button;
    QFrame* m_popup = nullptr;  // made when first opened
    QCalendarWidget* m_calendar = nullptr;
};

// A money field: "R$ 1.234,56" while another control has the focus, the bare amount while it is
// being edited. It takes digits, the decimal separator, signs and exponents.
class CurrencyEdit : public TextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxCurrencyEdit")

public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    void commitEditing() override;

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void enterEditing() override;
    bool acceptsCharacter(QChar c) const override;

private:
    void showValue();
    double m_value = 0;
};

// A whole-number field kept within its limits. A text that is no number when the field is left
// gives back the value before it; one outside the limits is brought to the nearest limit.
class SpinEdit : public TextEdit {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TcxSpinEdit")
    Q_PROPERTY(int MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ value WRITE setValue)
    Q_PROPERTY(bool SpinButtons READ spinButtons WRITE setSpinButtons)

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minValue() const { return m_min; }
    void setMinValue(int value);
    int maxValue() const { return m_max; }
    void setMaxValue(int value);
    bool spinButtons() const { return m_buttons != nullptr && !m_buttons->isHidden(); }
    void setSpinButtons(bool visible);
    void commitEditing() override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    bool acceptsCharacter(QChar c) const override;

private:
    int m_value = 0;
    int m_min = 0;
    int m_max = 0;                 // no limits while both are 0
    QWidget* m_buttons = nullptr;  // made when first shown
};

}  // namespace platform
