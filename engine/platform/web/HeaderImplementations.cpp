// The browser build compiles the header-only libraries' implementations itself; natively they
// come in Debian's shared libraries (libstb, libtinygltf). tinygltf includes stb_image and
// stb_image_write, so their implementations come in through it, once.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
