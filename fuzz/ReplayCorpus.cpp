// The entry point of a fuzz target run once on each file given, or on each
// file of each folder given, in name order: how a build without libFuzzer
// (which only clang has) keeps the targets compiling and tries every input of
// their corpora, the seeds and the inputs that once found a fault, on every
// test run. A find ends the process as it ends the fuzzer; each input is named
// before it runs, so the failing test's output says which one it was.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The file itself, or the files of the folder in name order.
std::vector<fs::path> InputsAt(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<fs::path> inputs;
  for (const fs::directory_entry& entry : fs::directory_iterator(path))
    if (entry.is_regular_file()) inputs.push_back(entry.path());
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

// The input in a buffer of exactly its size, as the fuzzer hands it over, so
// that AddressSanitizer reports a read past its end.
std::vector<uint8_t> Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw fs::filesystem_error("cannot read the input", file, std::error_code(errno, std::generic_category()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " INPUT-FILE-OR-FOLDER...\n";
    return 2;
  }
  size_t replayed = 0;
  try {
    for (int arg = 1; arg < argc; ++arg) {
      for (const fs::path& input : InputsAt(argv[arg])) {
        std::cout << "replaying " << input.string() << std::endl;
        const std::vector<uint8_t> data = Contents(input);
        LLVMFuzzerTestOneInput(data.data(), data.size());
        ++replayed;
      }
    }
  } catch (const fs::filesystem_error& failure) {
    std::cerr << failure.what() << "\n";
    return 2;
  }
  std::cout << replayed << " inputs replayed\n";
  // A corpus that has gone missing must not pass as one that replays cleanly.
  return replayed == 0 ? EXIT_FAILURE : EXIT_SUCCESS;
}
