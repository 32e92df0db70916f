// The comments rail and the Comments page as the writer sees them, under
// each kind of access.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { dbCreateCategory, dbCreateComment, dbGetCategories, dbGetCommentById, type LocalComment } from '../../data/functions';
import { startFreshWindow } from '../../data/testing/freshWindow';
import type { PersistenceEngine } from '../../data/persistence';
import { useAppStore } from '../../shell/store';
import { makeTestEditor, paragraph, sceneOf } from '../editor/core/testEditor';
import { renderInEnglish } from '../editor/testRender';
import { CommentsOverview } from './CommentsOverview';
import { CommentsSidePanel } from './CommentsSidePanel';
import type { AccessCaps } from '../../account/types';
import { installFakeHost, removeFakeHost } from '../../platform/testing/fakeNativeHost';

let engine: PersistenceEngine;
const chapter = { id: 'ch1', projectId: 'p1', title: 'One', order: 0 };
const scene = { id: 's1', chapterId: 'ch1', title: 'Harbour', order: 0 };

beforeEach(() => {
  localStorage.clear();
  engine = startFreshWindow();
  const { projects, auth, collab } = useAppStore.getState();
  projects.setActiveProject('p1');
  projects.setChapters([chapter] as never);
  projects.setScenes([scene] as never);
  projects.setActiveScene('s1');
  auth.setAuthUser({ id: 'me', email: 'me@example.org', displayName: 'Me', createdAt: '' });
  collab.setMyAccess(null);
});
afterEach(() => {
  useAppStore.getState().auth.setAuthUser(null);
  useAppStore.getState().collab.setMyAccess(null);
  engine.dispose();
});

function grant(caps: Partial<AccessCaps>) {
  useAppStore.getState().collab.setMyAccess({ role: 'viewer', scopeSections: [], caps: { canEditText: false, canComment: false, seesAllComments: false, managesAccess: false, ...caps } });
}

function note(fields: Partial<LocalComment> & { body: string; authorUserId: string }): LocalComment {
  return dbCreateComment({
    projectId: 'p1',
    sceneId: 's1',
    type: 'note',
    authorRole: 'author',
    authorName: fields.authorUserId === 'me' ? 'Me' : 'Editor Ed',
    anchor: { markId: '', quote: 'the quay', prefix: '', suffix: '' },
    ...fields,
  });
}

const cardOf = (body: string) => screen.getByText(body).closest('article') as HTMLElement;
const actionsOf = (body: string) => cardOf(body).querySelector('.comments-card__actions') as HTMLElement;
const buttonsOf = (body: string) => within(actionsOf(body)).queryAllByRole('button').map((b) => b.getAttribute('aria-label') ?? b.textContent);

describe('the comments rail', () => {
  const editor = () => makeTestEditor(sceneOf(paragraph('Boats at the quay.')));

  it.each([
    ['no grant (a local project)', null, { mine: ['Reply', 'Edit', 'Resolve', 'Delete'], theirs: ['Reply', 'Resolve', 'Delete'] }],
    ['a collaborator who may comment', { canComment: true, seesAllComments: true }, { mine: ['Reply', 'Edit', 'Resolve', 'Delete'], theirs: ['Reply', 'Resolve'] }],
    ['a reader who may not comment', { seesAllComments: true }, { mine: [], theirs: [] }],
  ] as const)('offers each card the actions that %s allows', async (_name, caps, expected) => {
    if (caps) grant(caps);
    note({ body: 'Mine to change.', authorUserId: 'me' });
    note({ body: 'Written by another.', authorUserId: 'ed' });
    renderInEnglish(<CommentsSidePanel editor={editor()} />);
    await screen.findByText('Mine to change.');
    expect(buttonsOf('Mine to change.')).toEqual(expected.mine);
    expect(buttonsOf('Written by another.')).toEqual(expected.theirs);
    expect(within(cardOf('Written by another.')).getByRole('combobox', { name: 'Comment category' })).toHaveProperty('disabled', expected.theirs.length === 0);
    expect(within(cardOf('Written by another.')).getByRole('button', { name: 'Assign' })).toHaveProperty('disabled', expected.theirs.length === 0);
  });

  it('without the right to see everyone’s comments, shows only the writer’s own threads', async () => {
    grant({ canComment: true });
    const mine = note({ body: 'My question.', authorUserId: 'me' });
    note({ body: 'An answer to me.', authorUserId: 'ed', parentId: mine.id });
    note({ body: 'Someone else’s thread.', authorUserId: 'ed' });
    renderInEnglish(<CommentsSidePanel editor={editor()} />);
    await screen.findByText('My question.');
    expect(screen.queryByText('Someone else’s thread.')).toBeNull();
    fireEvent.click(within(cardOf('My question.')).getByRole('button', { name: /1 replies/ }));
    expect(screen.getByText('An answer to me.')).toBeTruthy();
  });

  it('lets the author change the text of their comment', async () => {
    const mine = note({ body: 'First thought.', authorUserId: 'me' });
    renderInEnglish(<CommentsSidePanel editor={editor()} />);
    fireEvent.click(within(await screen.findByText('First thought.').then((el) => el.closest('article') as HTMLElement)).getByRole('button', { name: 'Edit' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Comment' }), { target: { value: '  Second thought.  ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await screen.findByText('Second thought.');
    expect(dbGetCommentById(mine.id)?.body).toBe('Second thought.');
  });

  it('refuses a stale control once the access is taken away', async () => {
    const theirs = note({ body: 'Theirs.', authorUserId: 'me' });
    renderInEnglish(<CommentsSidePanel editor={editor()} />);
    await screen.findByText('Theirs.');
    const resolve = within(cardOf('Theirs.')).getByRole('button', { name: 'Resolve' });
    act(() => grant({ seesAllComments: true }));
    fireEvent.click(resolve);
    expect(dbGetCommentById(theirs.id)?.resolved).toBeFalsy();
  });
});

describe('the Comments page', () => {
  it('groups by chapter and scene, and the Plot chip finds the key and the project’s Plot record alike', async () => {
    const plotRecord = dbGetCategories('p1').find((c) => c.builtInKey === 'plot')!;
    const custom = dbCreateCategory({ projectId: 'p1', label: 'Pacing', color: '#123456', order: 9 });
    note({ body: 'By key.', authorUserId: 'me', category: 'plot' });
    note({ body: 'By record.', authorUserId: 'me', category: plotRecord.id });
    note({ body: 'Other category.', authorUserId: 'me', category: custom.id });
    note({ body: 'Lost one.', authorUserId: 'me', anchor: { markId: '', quote: 'gone', prefix: '', suffix: '', orphaned: true } });
    const { container } = renderInEnglish(<CommentsOverview />);
    await screen.findByText('By key.');
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('One (4 comments)');
    expect(screen.getByRole('heading', { level: 3 }).textContent).toBe('Harbour (4)');
    expect(container.querySelector('.comments-orphans summary')?.textContent).toBe('⚠ Orphaned (1)');
    fireEvent.click(screen.getByRole('button', { name: 'Plot' }));
    await waitFor(() => expect(screen.queryByText('Other category.')).toBeNull());
    expect(screen.getByText('By key.')).toBeTruthy();
    expect(screen.getByText('By record.')).toBeTruthy();
  });

  it('offers a new task and category changes only to who may comment', async () => {
    grant({ seesAllComments: true });
    note({ body: 'Read only.', authorUserId: 'me' });
    renderInEnglish(<CommentsOverview />);
    await screen.findByText('Read only.');
    expect(screen.queryByRole('button', { name: '+ New task' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Manage categories' })).toBeNull();
  });
});

describe('assigning a comment', () => {
  it.each([
    ['a signed-in writer', { id: 'me', email: 'me@example.org', displayName: 'Me', createdAt: '' }, { id: 'me', chip: 'MEme' }],
    ['nobody signed in', null, { id: 'local-user', chip: 'YOYou' }],
  ] as const)('offers %s alone on a project nobody shares, and the task is then theirs', async (_name, user, expected) => {
    useAppStore.getState().auth.setAuthUser(user);
    const task = note({ body: 'Check the tide tables.', authorUserId: expected.id, type: 'todo' });
    note({ body: 'Nobody’s task.', authorUserId: expected.id, type: 'todo' });
    renderInEnglish(<CommentsSidePanel editor={makeTestEditor(sceneOf(paragraph('Boats at the quay.')))} />);
    await screen.findByText('Check the tide tables.');

    fireEvent.click(within(cardOf('Check the tide tables.')).getByRole('button', { name: 'Assign' }));
    const menu = screen.getByRole('menu', { name: 'Assign to' });
    expect(within(menu).queryByRole('menuitem', { name: 'Unassign' })).toBeNull();
    const choices = within(menu).getAllByRole('menuitemradio');
    expect(choices.map((c) => c.textContent)).toEqual([`${expected.chip}Owner`]);
    fireEvent.click(choices[0]);

    expect(dbGetCommentById(task.id)?.assigneeUserId).toBe(expected.id);
    await waitFor(() => expect(within(cardOf('Check the tide tables.')).getByRole('button', { name: 'Assign' }).textContent).toBe(expected.chip));
    fireEvent.click(screen.getByRole('checkbox', { name: 'Show only my open tasks' }));
    await waitFor(() => expect(screen.queryByText('Nobody’s task.')).toBeNull());
    expect(screen.getByText('Check the tide tables.')).toBeTruthy();

    fireEvent.click(within(cardOf('Check the tide tables.')).getByRole('button', { name: 'Assign' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Unassign' }));
    expect(dbGetCommentById(task.id)?.assigneeUserId).toBeUndefined();
  });

  it('closes its menu on a press outside it', async () => {
    note({ body: 'Open the menu.', authorUserId: 'me' });
    renderInEnglish(<CommentsOverview />);
    await screen.findByText('Open the menu.');
    fireEvent.click(within(cardOf('Open the menu.')).getByRole('button', { name: 'Assign' }));
    expect(screen.getByRole('menu', { name: 'Assign to' })).toBeTruthy();
    fireEvent.mouseDown(document.body);
    await waitFor(() => expect(screen.queryByRole('menu')).toBeNull());
  });
});

describe('the Comments page in its own window', () => {
  afterEach(() => {
    useAppStore.getState().ui.setDetachedPage('comments', false);
    removeFakeHost();
  });

  it('asks the main window to open the editor, and stays where it is', async () => {
    const host = installFakeHost('detached-comments');
    useAppStore.getState().ui.setDetachedPage('comments', true);
    useAppStore.getState().ui.setPage('comments');
    const anchored = note({ body: 'Which quay?', authorUserId: 'me' });
    const lost = note({ body: 'Lost here.', authorUserId: 'me', anchor: { markId: '', quote: 'gone', prefix: '', suffix: '', orphaned: true } });
    renderInEnglish(<CommentsOverview embeddedInDetached />);
    const intents = () => host.emitted.filter((e) => e.event === 'xwin:page-intent').map((e) => e.payload);

    await screen.findByText('Which quay?');
    fireEvent.click(within(cardOf('Which quay?')).getByText('“the quay”'));
    fireEvent.click(screen.getByRole('heading', { level: 3, name: 'Harbour (2)' }));
    fireEvent.click(screen.getByRole('button', { name: 'Re-attach' }));

    await waitFor(() =>
      expect(intents()).toEqual([
        { type: 'jumpToComment', commentId: anchored.id, sceneId: 's1', isCodex: false, projectId: 'p1' },
        { type: 'jumpToScene', sceneId: 's1', projectId: 'p1' },
        { type: 'reattachComment', commentId: lost.id, sceneId: 's1', projectId: 'p1' },
      ]),
    );
    const { ui } = useAppStore.getState();
    expect([ui.currentPage, ui.pendingCommentJump, ui.pendingCommentReattach]).toEqual(['comments', null, null]);
  });

  it('leaves the main window a way to bring it back', () => {
    installFakeHost('main');
    useAppStore.getState().ui.setDetachedPage('comments', true);
    note({ body: 'Not shown here.', authorUserId: 'me' });
    renderInEnglish(<CommentsOverview />);
    expect(screen.getByText('Comments is in a separate window')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Bring back' })).toBeTruthy();
    expect(screen.queryByText('Not shown here.')).toBeNull();
  });
});
