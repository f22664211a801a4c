#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace framara::testing {

// A JPEG encoded in memory straight through libjpeg, independent of the code under test:
// `pixels` holds width x height pixels of `components` bytes in `inputSpace`, stored in
// `fileSpace`. No JFIF APP0 is written; the library adds its Adobe APP14 to CMYK and YCCK
// files. A `lumaSampling` above 0 sets both sampling factors of the first component instead
// of the library's choice for the colour space. The test data is well-formed, so the library's
// default error handling stays.
inline std::string EncodeMemoryJpeg(int width, int height, int components, J_COLOR_SPACE inputSpace,
                                    J_COLOR_SPACE fileSpace,
                                    const std::vector<std::uint8_t>& pixels, int quality = 95,
                                    int lumaSampling = 0) {
  jpeg_compress_struct info{};
  jpeg_error_mgr error{};
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = inputSpace;
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, fileSpace);
  jpeg_set_quality(&info, quality, TRUE);
  info.write_JFIF_header = FALSE;
  if (lumaSampling > 0) {
    info.comp_info[0].h_samp_factor = lumaSampling;
    info.comp_info[0].v_samp_factor = lumaSampling;
  }
  jpeg_start_compress(&info, TRUE);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * components;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPLE*>(pixels.data() + info.next_scanline * rowBytes);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace framara::testing
