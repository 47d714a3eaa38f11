cmake_minimum_required(VERSION 3.25)

# Writes the notices of the third-party code that Qt's base module compiles into the libraries
# and plugins a Windows package ships, from the attribution files in Qt's source: each part's
# name, where Qt uses it, its copyright and its licence text.
#   cmake -DQT_SOURCE=<qtbase source> -DOUTPUT=<file> -P qt-notices.cmake
# A part of the list below that the source lacks stops the script: another Qt version must be
# looked at again rather than ship with notices that no longer fit.

# What Qt Core, Gui, Widgets and Network, the Windows platform plugin and the styles plugin hold
# when built for Windows with Qt's own copies (as tools/build-qt-mingw.sh builds them). Left
# out: parts of other systems (Android, WebAssembly, XCB, macOS, forkfd), of modules and plugins
# not built (D-Bus, Qt Test, Vulkan, the JPEG plugin) and ARM-only code (pixman).
set(parts
    # Qt Core
    doubleconversion pcre2 pcre2-sljit zlib tinycbor easing blake2 md4 md5 sha1 sha3_endian
    sha3_keccak rfc6234 siphash unicode-character-database unicode-cldr
    # Qt Gui
    freetype freetype-zlib freetype-bdf freetype-pcf harfbuzz-ng libpng md4c
    icc-sRGB-color-profile grayraster smooth-scaling-algorithm xserverhelper aglfn
    opengl-headers opengl-es2-headers
    # Qt Network
    psl libpsl)

if(NOT QT_SOURCE OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DQT_SOURCE=<qtbase source> -DOUTPUT=<file> -P qt-notices.cmake")
endif()

file(GLOB_RECURSE attribution_files "${QT_SOURCE}/src/qt_attribution.json")
set(found "")
foreach(attribution ${attribution_files})
    get_filename_component(folder "${attribution}" DIRECTORY)
    file(READ "${attribution}" json)
    string(JSON kind TYPE "${json}")
    if(kind STREQUAL "ARRAY")
        string(JSON count LENGTH "${json}")
        math(EXPR last "${count} - 1")
        set(indexes "")
        foreach(i RANGE ${last})
            list(APPEND indexes ${i})
        endforeach()
    else()
        set(indexes "-")
    endif()
    foreach(i ${indexes})
        if(i STREQUAL "-")
            set(entry "${json}")
        else()
            string(JSON entry GET "${json}" ${i})
        endif()
        string(JSON id ERROR_VARIABLE no_id GET "${entry}" Id)
        if(no_id OR NOT id IN_LIST parts)
            continue()
        endif()
        foreach(field Name QtUsage Copyright License LicenseFile)
            string(JSON value ERROR_VARIABLE missing GET "${entry}" ${field})
            if(missing)
                set(value "")
            endif()
            set(${field} "${value}")
        endforeach()
        if(LicenseFile)
            file(READ "${folder}/${LicenseFile}" licence_text)
        else()
            # Code given to the public domain names no licence file; its attribution says so.
            set(licence_text "${License}\n")
        endif()
        string(APPEND notice_${id}
            "------------------------------------------------------------------------------\n"
            "${Name}\n"
            "Used in Qt: ${QtUsage}\n"
            "Licence: ${License}\n\n"
            "${Copyright}\n\n"
            "${licence_text}\n")
        list(APPEND found ${id})
    endforeach()
endforeach()

set(text "Third-party code in Qt's libraries and plugins\n\n"
         "Qt's base module compiles the following parts of other projects into the Qt DLLs and\n"
         "plugins of this package. Each comes with its copyright and licence as Qt's source\n"
         "gives them.\n\n")
foreach(id ${parts})
    if(NOT id IN_LIST found)
        message(FATAL_ERROR "${QT_SOURCE} has no attribution for ${id}")
    endif()
    string(APPEND text "${notice_${id}}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
