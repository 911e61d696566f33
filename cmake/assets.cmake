# Makes LUCI_ASSET_FILES, every file the pictures and icons take under assets/,
# and the header assets.h in LUCI_GENERATED_DIR that names them for the code.
set(LUCI_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

set(band_pictures)
foreach(number RANGE 1 ${LUCI_BAND_PICTURES})
    string(REGEX REPLACE "^([0-9])$" "0\\1" number "${number}")
    list(APPEND band_pictures band${number})
endforeach()

set(LUCI_ASSET_FILES)
set(constants)
set(band_constants)
foreach(name IN LISTS LUCI_PICTURES band_pictures)
    list(APPEND LUCI_ASSET_FILES ${PROJECT_SOURCE_DIR}/assets/${name}.png ${PROJECT_SOURCE_DIR}/assets/${name}@2x.png)
    string(MAKE_C_IDENTIFIER ${name} identifier)
    string(APPEND constants "inline constexpr Asset ${identifier}{\"${name}\", \":/assets/${name}.png\"};\n")
endforeach()
foreach(name IN LISTS band_pictures)
    string(APPEND band_constants "${name}, ")
endforeach()
foreach(size IN LISTS LUCI_ICON_SIZES)
    list(APPEND LUCI_ASSET_FILES ${PROJECT_SOURCE_DIR}/assets/icon-${size}.png)
endforeach()
list(JOIN LUCI_ICON_SIZES ", " icon_sizes)

set(named_constants)
foreach(name IN LISTS LUCI_PICTURES)
    string(MAKE_C_IDENTIFIER ${name} identifier)
    string(APPEND named_constants "${identifier}, ")
endforeach()

file(CONFIGURE OUTPUT ${LUCI_GENERATED_DIR}/assets.h CONTENT [==[
// Made by CMake from LUCI_PICTURES, LUCI_BAND_PICTURES and LUCI_ICON_SIZES.
#pragma once

namespace assets {

struct Asset {
    const char* name;      // the file under assets/, without .png
    const char* resource;  // the 1x file among the program's resources
};

@constants@
// Every picture that is drawn, the bands last.
inline constexpr Asset pictures[] = {@named_constants@@band_constants@};
// The colour-code bands, the first numbered 1.
inline constexpr Asset bands[] = {@band_constants@};
inline constexpr int iconSizes[] = {@icon_sizes@};

}  // namespace assets
]==] @ONLY)
