// Test program standing in for a packer that fails: `exit_with STATUS
// [FILE]` writes a few bytes to FILE when one is given (a half-made
// archive) and ends with exit status STATUS.
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  if (argc > 2) {
    std::ofstream out(argv[2], std::ios::binary);
    out << "partial archive\n";
  }
  return std::atoi(argv[1]);
}
