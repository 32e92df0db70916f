import { EditorState } from '@tiptap/pm/state';
import { countWords } from './countWords';
import { pmNodePlainText } from './docPlainText';
import { docWordCount } from './docWordCount';
import { sceneSchema } from './sceneExtensions';

const text = (value: string) => ({ type: 'text', text: value });
const paragraph = (...content: object[]) => ({ type: 'paragraph', content });

describe('docWordCount', () => {
  it.each([
    ['empty document', [{ type: 'paragraph' }]],
    ['blocks that would fuse when joined', [paragraph(text('It ended.')), paragraph(text('Next'), text(' morning'))]],
    ['a hard break between words', [paragraph(text('one'), { type: 'hardBreak' }, text('two'))]],
    ['nested blocks and a rule', [{ type: 'bulletList', content: [{ type: 'listItem', content: [paragraph(text('a b')), paragraph(text('c'))] }] }, { type: 'horizontalRule' }, paragraph(text('d'))]],
    ['unspaced script next to a block boundary', [paragraph(text('我们')), paragraph(text('走吧 Anna'))]],
  ])('%s counts as the whole text does', (_name, content) => {
    const doc = sceneSchema().nodeFromJSON({ type: 'doc', content });
    expect(docWordCount(doc)).toBe(countWords(pmNodePlainText(doc)));
  });

  it('follows an edit of one block while the others come from the cache', () => {
    const doc = sceneSchema().nodeFromJSON({ type: 'doc', content: [paragraph(text('one two')), paragraph(text('three'))] });
    expect(docWordCount(doc)).toBe(3);
    const edited = EditorState.create({ doc }).tr.insertText(' four five', doc.content.size - 1).doc;
    expect(edited.child(0)).toBe(doc.child(0));
    expect(docWordCount(edited)).toBe(5);
    const split = EditorState.create({ doc: edited }).tr.split(4).doc;
    expect(docWordCount(split)).toBe(countWords(pmNodePlainText(split)));
  });
});
