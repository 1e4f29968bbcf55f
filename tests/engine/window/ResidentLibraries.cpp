#include "ResidentLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace engine::testing {

void keepLoadedLibrariesResident() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/') static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  // RTLD_NOLOAD takes a reference on a library already loaded; with
  // RTLD_NODELETE it stays mapped for the rest of the process.
  for (const std::string& path : paths) dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace engine::testing
