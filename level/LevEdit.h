#pragma once
// Placeholder until the level viewer lands.
#include "ChildForm.h"
#include "FMLoad.h"
#include "RunError.h"
#include <functional>

namespace rozo {
class LevEdit : public ChildForm {
    Q_OBJECT
public:
    LevEdit(FMLoad& fmLoad, std::function<void()> endProgram, QWidget* parent = nullptr)
        : ChildForm(parent), fmLoad_(fmLoad), endProgram_(std::move(endProgram)) {}

protected:
    void Form_Load() override { throw RunError(ErrFileNotFound, "Level files cannot be shown yet", fmLoad_.FileName.toStdString()); }
    void Form_Unload() override { endProgram_(); }

private:
    FMLoad& fmLoad_;
    std::function<void()> endProgram_;
};
} // namespace rozo
