# Unity builds (CV_UNITY=ON, what ./test uses): each target's sources are
# compiled a batch at a time, so that the headers they share are read once a
# batch rather than once a file. A cold build takes a fraction of the time;
# an edit recompiles its whole batch, so working builds leave it off.
option(CV_UNITY "Compile each target's sources in batches" OFF)
set(CMAKE_UNITY_BUILD ${CV_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)

# Files compiled on their own: their file-local names (helpers, constants,
# fixtures) are spelled like another file's of the same target. The other
# files of a target compile as one unit (tests/build/NomiLocaliDistinti.sh),
# so that a batch boundary moved by a file added brings no clash.
set(CV_UNITY_A_PARTE
  src/app/ScambioProgetto.cpp
  src/engine/DrawingEngineVista.cpp
  src/engine/GiornaleRipristino.cpp
  src/engine/LettoreDxfTesti.cpp
  src/network/ValoriTerminali.cpp
  src/pipes/AttacchiStrisce.cpp
  src/pipes/CollegamentoAutomatico.cpp
  src/pipes/CollegamentoMultiplo.cpp
  src/reports/drawing/StampaDisegno.cpp
  src/reports/quantities/TabelleTubi.cpp
  src/reports/technical/DettaglioPerdite.cpp
  src/reports/technical/DettaglioZone.cpp
  src/reports/technical/RelazioneTecnica.cpp
  src/reports/technical/StrisceZona.cpp
  src/sizing/Dimensionamento.cpp
  src/sizing/DimensionamentoStriscia.cpp
  src/sizing/mCopiaStriscia.cpp
  src/sizing/mDatiCalidorane.cpp
  src/sizing/mDatiCalidoraneComandi.cpp
  src/sizing/mDatiZona.cpp
  src/sizing/mDatiZonaFinestra.cpp
  src/sizing/modCalcoli.cpp
  src/units/PosizionaUSP.cpp
  src/units/SpostaUSP.cpp
  tests/app/ConversioneLavoroTest.cpp
  tests/engine/IndiceAccodatoTest.cpp
  tests/engine/OrdineDisegnoTest.cpp
  tests/engine/RilascioAtomicoTest.cpp
  tests/engine/RitoccoVistaTest.cpp
  tests/engine/SfondoTest.cpp
  tests/engine/StampaEsportaTest.cpp
  tests/engine/TratteggioDxfTest.cpp
  tests/engine/VistaTest.cpp
  tests/graphicdb/RicercheNelPuntoTest.cpp
  tests/graphicdb/modLGestioneDatabaseGraficoTest.cpp
  tests/network/SeguiTubiTest.cpp
  tests/network/ValutazioneReteTest.cpp
  tests/reports/RelazioneTest.cpp
  tests/reports/TratteggiCartaTest.cpp
  tests/sizing/DimensionamentoStrisciaTest.cpp
  tests/sizing/mDatiCalidoraneTest.cpp
  tests/sizing/mDatiZonaTest.cpp
  tests/strips/RidimensionaStrisceTest.cpp
  tests/strips/RifiutiStrisceTest.cpp
  tests/ui/buttonbar/sdBarTest.cpp
)

# cv_unity_a_parte(target): keeps the target's files listed above out of its
# batches (called from the folder that made the target).
function(cv_unity_a_parte target)
  if(NOT CV_UNITY)
    return()
  endif()
  get_target_property(sorgenti ${target} SOURCES)
  foreach(s IN LISTS sorgenti)
    get_filename_component(assoluto ${s} ABSOLUTE)
    file(RELATIVE_PATH relativo ${CMAKE_SOURCE_DIR} ${assoluto})
    if(relativo IN_LIST CV_UNITY_A_PARTE)
      set_source_files_properties(${s} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
