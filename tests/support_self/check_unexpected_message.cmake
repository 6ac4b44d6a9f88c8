# Runs the suite of unexpected messages: its two functions with a message nobody expected
# fail, the last one passes, and the executable ends with its failure count, not a crash.
execute_process(COMMAND ${SUITE} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 2)
    message(FATAL_ERROR "exit code ${rc} (2 failed functions expected):\n${out}\n${err}")
endif()
foreach(expected "FAIL!  : UnexpectedMessage::messageInAModalLoop() Unexpected confirmation"
                 "FAIL!  : UnexpectedMessage::messageFromADirectCall() Unexpected warning"
                 "PASS   : UnexpectedMessage::laterFunctionStillRuns()")
    string(FIND "${out}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "\"${expected}\" not in:\n${out}")
    endif()
endforeach()
