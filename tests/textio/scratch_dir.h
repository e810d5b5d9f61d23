// A fresh folder of a test's own under the temporary folder, removed again
// at the end. Its name is unique to the process and the moment, so test
// runs of several build trees at once never share one.
#ifndef PVTDECK_TESTS_TEXTIO_SCRATCH_DIR_H_
#define PVTDECK_TESTS_TEXTIO_SCRATCH_DIR_H_

#include <chrono>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace pvt::testing {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& prefix) {
    namespace fs = std::filesystem;
    std::random_device seed;
    std::mt19937_64 random(
        seed() ^ static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()));
    for (int attempt = 0; attempt < 100; ++attempt) {
      fs::path candidate = fs::temp_directory_path() / (prefix + "-" + std::to_string(random()));
      std::error_code ec;
      if (fs::create_directory(candidate, ec)) {  // false when it exists already
        path_ = candidate;
        return;
      }
    }
    throw std::runtime_error("no scratch folder could be made");
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pvt::testing

#endif  // PVTDECK_TESTS_TEXTIO_SCRATCH_DIR_H_
