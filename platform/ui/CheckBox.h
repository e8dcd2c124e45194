#pragma once

#include <QCheckBox>

namespace platform {

// A captioned check box.
class CheckBox : public QCheckBox {
    Q_OBJECT
    // The navigation component matches controls by this name.
    Q_CLASSINFO("ClassName", "TcxCheckBox")
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)

public:
    using QCheckBox::QCheckBox;
};

}  // namespace platform
