// What any program linking QtCore costs before it reads a byte: loading and relocating QtCore and
// the libraries it needs. Timed before `cat`, it is the floor under every QtCore-only benchmark.
#include <QString>

int main(int argc, char*[]) {
    // Uses QtCore, so that the library is really linked and loaded.
    return int(QString::number(argc).size()) - 1;
}
