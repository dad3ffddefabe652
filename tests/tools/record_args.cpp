// Test program standing in for an editor or packer: writes its arguments,
// one per line, to the file named by its first argument (ARGS.TXT when it
// has none), so a test can see exactly what argument list it was given.
#include <fstream>
#include <string>

int main(int argc, char** argv) {
  std::string out_name = argc > 1 ? argv[1] : "ARGS.TXT";
  std::ofstream out(out_name, std::ios::binary);
  for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
  return out.good() ? 0 : 1;
}
