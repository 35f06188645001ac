"""The Dask recipe: a catalogue of 10,000 objects over 30 dates tabled on a
local cluster of worker processes gives exactly the table of the one-process
call on every core; the chunks' futures, gathered, give it too."""

import pytest

import catalogue_lines
import mpeph

distributed = pytest.importorskip("distributed",
                                  reason="dask.distributed is not installed (python3-distributed)")

OBJECTS = 10000
DATES = ("2022-08-01", "2022-08-30", 1)


@pytest.fixture(scope="module")
def catalogue(tmp_path_factory):
    if not catalogue_lines.ASTEROIDS.exists():
        pytest.skip(catalogue_lines.MISSING)
    path = tmp_path_factory.mktemp("catalogue") / "MPCORB.DAT"
    path.write_text(catalogue_lines.mpcorb_text(OBJECTS))
    return path


# The cluster's event loop library warns of its own deprecated calls.
@pytest.mark.filterwarnings("ignore::DeprecationWarning")
def test_a_local_cluster_gives_the_one_process_table(catalogue):
    alone = mpeph.ephemerides(catalogue, *DATES, equinox=2000, errors="skip")
    assert len(alone) == OBJECTS * 30 and alone.skipped == []
    with distributed.LocalCluster(n_workers=2, threads_per_worker=2, processes=True,
                                  dashboard_address=None) as cluster:
        with distributed.Client(cluster) as client:
            spread = mpeph.dask_ephemerides(client, catalogue, *DATES, equinox=2000,
                                            errors="skip", chunk=1500)
            first = catalogue_lines.mpcorb_lines(500)
            futures = mpeph.dask_ephemerides(client, first, *DATES, chunk=200, gather=False)
            assert len(futures) == 3
            parts = client.gather(futures)
    assert spread == alone
    assert spread.skipped == alone.skipped
    assert mpeph._table.concatenate(parts) == mpeph.ephemerides(first, *DATES)
