#pragma once
// A child window that holds the file it was handed and, when told, edits it has not saved.

#include "ChildForm.h"

namespace rozo::test {

class StubForm : public ChildForm {
  public:
    explicit StubForm(QSize design = QSize(400, 300)) { setDesignSize(design); }

    bool hasUnsavedChanges() const override { return unsaved; }
    bool saveChanges() override {
        ++saves;
        if (saveWorks) unsaved = false;
        return saveWorks;
    }

    bool unsaved = false;
    bool saveWorks = true;
    int saves = 0;

  protected:
    void Form_Load() override {}
};

} // namespace rozo::test
