// The tutorial scenes' documents, built from four kinds of blocks. Their word
// counts are recounted by the tests, so the stored figures cannot drift from
// the text.

export interface TextNode {
  type: 'text';
  text: string;
  marks?: { type: 'bold' | 'italic' }[];
}

export interface DocNode {
  type: string;
  attrs?: Record<string, unknown>;
  content?: (DocNode | TextNode)[];
}

type Run = string | { text: string; mark: 'bold' | 'italic' };

const text = (value: string): TextNode => ({ type: 'text', text: value });
const heading = (level: 2 | 3, value: string): DocNode => ({ type: 'heading', attrs: { level }, content: [text(value)] });
const paragraph = (value: string): DocNode => ({ type: 'paragraph', content: [text(value)] });
const runs = (...parts: Run[]): DocNode => ({
  type: 'paragraph',
  content: parts.map((part) =>
    typeof part === 'string' ? text(part) : { type: 'text', text: part.text, marks: [{ type: part.mark }] },
  ),
});
const bullets = (...items: string[]): DocNode => ({
  type: 'bulletList',
  content: items.map((item) => ({ type: 'listItem', content: [paragraph(item)] })),
});
const doc = (...blocks: DocNode[]): DocNode => ({ type: 'doc', content: blocks });

/** Words of a document: the white-space-separated words of every trimmed text node. */
export function countDocWords(node: DocNode | TextNode): number {
  if (node.type === 'text') {
    const trimmed = (node as TextNode).text.trim();
    return trimmed === '' ? 0 : trimmed.split(/\s+/u).length;
  }
  return ((node as DocNode).content ?? []).reduce((sum, child) => sum + countDocWords(child), 0);
}

export const SEED_SCENE_DOCS: Record<string, DocNode> = {
  'scene-1': doc(
    heading(2, 'Welcome to Quillstead'),
    paragraph(
      'This tutorial project is a small working book. Every chapter, scene, codex entry and canvas node here is real data you can edit, move or delete while you learn.',
    ),
    heading(3, 'The Editor'),
    paragraph(
      'Click anywhere in this text and start typing. The toolbar above the page formats headings, lists and quotes, and every paragraph remembers its place for comments.',
    ),
    runs({ text: 'Bold text ', mark: 'bold' }, 'and ', { text: 'italic text ', mark: 'italic' }, 'both live here.'),
    heading(3, 'Saving & Word Count'),
    paragraph(
      'Your words are saved automatically a few seconds after you stop typing. The counter at the bottom shows the words in this scene and your progress toward the daily goal.',
    ),
    heading(3, 'Scene Navigation'),
    paragraph(
      'The structure tree on the left lists chapters and scenes. Press Ctrl+K to open the global search and jump to any scene, codex entry or comment by name.',
    ),
    heading(3, 'Next: Explore the Other Scenes'),
    bullets(
      'The Codex explains characters, places and lore.',
      'The Canvas shows ideas joined by lines.',
      'Planning & Analytics covers boards and statistics.',
      'Chapter 2 holds a short story to practise on.',
    ),
    heading(3, 'Exporting'),
    paragraph(
      'When a draft is ready, export it as plain text, DOCX, EPUB or PDF files.',
    ),
  ),
  'scene-2': doc(
    heading(2, 'The Codex'),
    paragraph(
      'The Codex is the memory of your world. Every entry keeps a name, a short description, tags and aliases, so nothing you invent gets lost between chapters.',
    ),
    heading(3, 'Entry Types'),
    bullets(
      'Characters: people, their ages and their arcs.',
      'Locations: streets, houses and whole cities.',
      'Items: objects that matter to the plot.',
      'Lore: history, rules and secrets.',
    ),
    heading(3, 'Linking'),
    paragraph(
      'Link an entry to the scenes where it appears. The editor then recognises its name and aliases while you write.',
    ),
    paragraph('Open the Codex page to see five entries already linked to this tutorial. Try adding an alias to The Lamplighter and watch it light up.'),
  ),
  'scene-3': doc(
    heading(2, 'The Canvas'),
    paragraph(
      'The Canvas is a board for thinking in pictures. Each node is a card, and every line between two cards says how they relate. Drag cards around freely, and zoom out to see everything.',
    ),
    heading(3, 'Node Types'),
    bullets(
      'Character: a person from the Codex.',
      'Idea: a theme or a loose thought.',
      'Scene: a link to a scene.',
      'Question: something the story must answer.',
      'Custom: fields of your own.',
    ),
    paragraph('Open the Canvas page to see five nodes already connected. Double-click empty space to add a new node.'),
  ),
  'scene-4': doc(
    heading(2, 'Planning & Analytics'),
    heading(3, 'Planning'),
    paragraph(
      'The Planning page shows your scenes from three angles, so you can see the shape of the book before you write it.',
    ),
    bullets(
      'List: every scene with status and point of view.',
      'Board: columns by status, moved by dragging.',
      'Timeline view: scenes placed in rows over story time.',
    ),
    heading(3, 'Analytics'),
    paragraph(
      'The Analytics page counts your words, sessions and streaks, and charts how your daily writing grows over weeks. Set a daily goal in Settings and the dashboard will quietly track your streak for you.',
    ),
    paragraph(
      'This demo ships two weeks of synthetic sessions, so the charts have something to show until your own sessions replace them.',
    ),
  ),
  'welcome-scene-5': doc(
    heading(2, 'The Last Lamplighter'),
    paragraph(
      'Every evening for forty years the old man had walked Marrow Street with his ladder and his flame, lighting the lamps one by one as the fog came up from the river.',
    ),
    paragraph(
      'Tonight the fourteenth lamp was already burning. Its glass glowed a cold blue that no gas in the city could make, and the fog around it stood still, as if listening.',
    ),
    paragraph(
      'He set down the ladder and did not climb it. He had skipped that lamp since the winter of 1984, and nobody had asked him why. Somewhere behind the blue glass something hummed, low and patient, like a voice that was waiting for him.',
    ),
  ),
  'welcome-scene-6': doc(
    heading(2, 'A Letter in the Fog'),
    paragraph(
      'The envelope was waiting on his doorstep at dawn, sealed with blue wax and addressed in a hand he had not seen for forty years.',
    ),
    paragraph('Inside was a single line: You know who lit the fourteenth lamp. It is time to say so. There was no name, only a small drawing of a lantern.'),
    paragraph(
      'He read it twice, folded it small, and put it in the pocket over his heart, where it burned colder than the lamp.',
    ),
  ),
};
