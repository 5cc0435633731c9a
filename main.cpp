#include "application.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
    tovrel::Application app(argc, argv);  // title "Tovrel", decimal separator from the locale
    TMainForm form;                       // becomes MainForm
    form.show();
    return app.exec();                    // ends when the window closes
}
