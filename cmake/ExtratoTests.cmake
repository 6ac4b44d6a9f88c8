# extrato_add_test(NAME name SOURCES ... LIBS ... [LABELS ...] [DATABASE] [GUI])
# A DATABASE test runs on the embedded SQLite database and, registered a second time
# with the label "postgres", on the PostgreSQL server named by EXTRATO_TEST_PG.
function(extrato_add_test)
    cmake_parse_arguments(T "DATABASE;GUI" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} extrato_test_support Qt6::Test)
    set(env "QT_QPA_PLATFORM=offscreen")
    set(labels ${T_LABELS})
    if(T_GUI)
        list(APPEND labels ui)
    endif()
    if(T_DATABASE)
        list(APPEND labels db)
        add_test(NAME ${T_NAME}_sqlite COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}_sqlite PROPERTIES LABELS "${labels}"
            ENVIRONMENT "${env};EXTRATO_TEST_BACKEND=sqlite")
        add_test(NAME ${T_NAME}_postgres COMMAND ${T_NAME})
        set_tests_properties(${T_NAME}_postgres PROPERTIES LABELS "${labels};postgres"
            ENVIRONMENT "${env};EXTRATO_TEST_BACKEND=postgres"
            SKIP_RETURN_CODE 77)
    else()
        if(NOT labels)
            set(labels unit)
        endif()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}")
    endif()
endfunction()
