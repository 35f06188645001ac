"""help(mpeph) documents every public name: the module, its functions, its
classes and their public methods and properties."""

import inspect
import pydoc

import mpeph


def public_members(cls):
    return [(name, value) for name, value in vars(cls).items()
            if not name.startswith("_") and (callable(value) or isinstance(value, property)
                                             or isinstance(value, classmethod))]


def test_every_public_name_has_a_docstring():
    assert mpeph.__doc__.strip()
    for name in mpeph.__all__:
        value = getattr(mpeph, name)
        assert inspect.getdoc(value), name
        if inspect.isclass(value):
            for member, attribute in public_members(value):
                doc = attribute.__func__.__doc__ if isinstance(attribute, classmethod) \
                    else attribute.__doc__
                assert doc and doc.strip(), f"{name}.{member}"


def test_help_shows_the_module_and_its_names():
    text = pydoc.render_doc(mpeph, renderer=pydoc.plaintext)
    for name in mpeph.__all__:
        assert name in text
    assert "the program's date grammar" in text


def test_every_argument_of_the_tables_is_documented():
    for function in (mpeph.ephemeris, mpeph.ephemerides):
        doc = inspect.getdoc(function)
        for name in inspect.signature(function).parameters:
            assert name in doc, f"{function.__name__}: {name}"
