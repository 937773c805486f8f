#pragma once
// A child window that holds a named file and, when told, edits it has not saved.

#include "ChildForm.h"

namespace rozo::test {

class StubForm : public ChildForm {
  public:
    explicit StubForm(QString file, QSize design = QSize(400, 300)) : file(std::move(file)) {
        setDesignSize(design);
    }

    bool hasUnsavedChanges() const override { return unsaved; }
    bool saveChanges() override {
        ++saves;
        if (saveWorks) unsaved = false;
        return saveWorks;
    }

    QString file;
    bool unsaved = false;
    bool saveWorks = true;
    int saves = 0;

  protected:
    void Form_Load() override {}
    QString loadingFile() const override { return file; }
};

} // namespace rozo::test
