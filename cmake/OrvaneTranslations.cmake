# The program's translations: translations/orvane_<lang>.ts, compiled by the host's lrelease
# (the .qm files are the same for every platform, so the Windows build uses the Linux host's),
# and Qt's own qtbase_<lang>.qm for the standard buttons and dialogs. Both are built into the
# target as resources under :/i18n/, so the program speaks the language wherever its executable
# is, without a file beside it.
#
# update_translations runs lupdate over src/ into every .ts: new texts come in unfinished,
# texts the code no longer has go. Locations are left out so that moving code does not change
# the .ts files.
set(ORVANE_LANGUAGES de)

find_program(ORVANE_LRELEASE NAMES lrelease lrelease-qt6
             HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec ${QT_HOST_PATH}/lib/qt6/bin
             REQUIRED)
find_program(ORVANE_LUPDATE NAMES lupdate lupdate-qt6
             HINTS /usr/lib/qt6/bin /usr/lib/qt6/libexec ${QT_HOST_PATH}/lib/qt6/bin
             REQUIRED)
set(ORVANE_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
    CACHE PATH "Folder of Qt's own .qm files (Debian: qt6-translations-l10n)")

function(orvane_add_translations target)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/i18n)
    set(qm_files "")
    set(ts_files "")
    foreach(lang ${ORVANE_LANGUAGES})
        set(ts ${PROJECT_SOURCE_DIR}/translations/orvane_${lang}.ts)
        set(qm ${out_dir}/orvane_${lang}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND ${ORVANE_LRELEASE} -silent ${ts} -qm ${qm}
            DEPENDS ${ts}
            COMMENT "Compiling translations/orvane_${lang}.ts")
        set(qt_qm ${ORVANE_QT_TRANSLATIONS_DIR}/qtbase_${lang}.qm)
        if(NOT EXISTS ${qt_qm})
            message(FATAL_ERROR "${qt_qm} is missing (Debian: qt6-translations-l10n)")
        endif()
        configure_file(${qt_qm} ${out_dir}/qtbase_${lang}.qm COPYONLY)
        list(APPEND qm_files ${qm} ${out_dir}/qtbase_${lang}.qm)
        list(APPEND ts_files ${ts})
    endforeach()
    qt_add_resources(${target} orvane_translations PREFIX /i18n BASE ${out_dir}
                     FILES ${qm_files})
    if(NOT TARGET update_translations)
        add_custom_target(update_translations
            COMMAND ${ORVANE_LUPDATE} -silent -locations none -no-obsolete -no-ui-lines
                    ${PROJECT_SOURCE_DIR}/src -ts ${ts_files}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            COMMENT "Bringing the .ts files in translations/ up to date with the code"
            VERBATIM)
    endif()
endfunction()
